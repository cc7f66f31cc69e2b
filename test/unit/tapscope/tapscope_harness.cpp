// tapscope built into the harness: its main becomes GUX_main, which the tests call.
#include "../../tapscope.cpp"
