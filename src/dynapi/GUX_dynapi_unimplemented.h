/* GUX_dynapi_unimplemented.h: the public functions still on placeholders, in slot order.
   scripts/unimplemented lists them; the list shrinks to nothing. */

