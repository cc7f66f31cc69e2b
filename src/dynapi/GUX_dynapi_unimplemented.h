/* GUX_dynapi_unimplemented.h: the public functions still on placeholders, in slot order.
   scripts/unimplemented lists them; the list shrinks to nothing. */

GUX_DYNAPI_UNIMPLEMENTED(GUX_LoadWAV_RW)
GUX_DYNAPI_UNIMPLEMENTED(GUX_FreeWAV)
GUX_DYNAPI_UNIMPLEMENTED(GUX_BuildAudioCVT)
GUX_DYNAPI_UNIMPLEMENTED(GUX_ConvertAudio)
GUX_DYNAPI_UNIMPLEMENTED(GUX_NewAudioStream)
GUX_DYNAPI_UNIMPLEMENTED(GUX_AudioStreamPut)
GUX_DYNAPI_UNIMPLEMENTED(GUX_AudioStreamGet)
GUX_DYNAPI_UNIMPLEMENTED(GUX_AudioStreamClear)
GUX_DYNAPI_UNIMPLEMENTED(GUX_AudioStreamAvailable)
GUX_DYNAPI_UNIMPLEMENTED(GUX_FreeAudioStream)
GUX_DYNAPI_UNIMPLEMENTED(GUX_AudioStreamFlush)
