// The SDL2_mixer functions the engine calls, through the library opened on first use (or by
// LazyLibrary::openAllInBackground after the first frame), so that launching does not load the
// mixer and its codecs.
#include <SDL_mixer.h>

#include "engine/platform/LazyLibrary.h"

// Gives the sound code SDL_mixer's functions under their usual names, so Audio, Sound and
// SoundChannel call them like directly linked ones. Each entry lists the library, the return type,
// the function name, the typed parameters and then the same parameters as bare arguments. The
// types must agree with SDL_mixer.h, which is included above and declares the same names. Both
// lists must keep one order: Mix_Volume takes two ints, so swapped arguments would still compile
// but address the wrong channel. Mix_GetError has no entry because the header defines it as
// SDL_GetError.
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_Init, (int flags), (flags))
LUMO_LAZY_FUNCTION(mixerLibrary, void, Mix_Quit, (void), ())
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_OpenAudio,
                   (int frequency, Uint16 format, int channels, int chunksize),
                   (frequency, format, channels, chunksize))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_QuerySpec,
                   (int* frequency, Uint16* format, int* channels), (frequency, format, channels))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_AllocateChannels, (int numchans), (numchans))
LUMO_LAZY_FUNCTION(mixerLibrary, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc),
                   (src, freesrc))
LUMO_LAZY_FUNCTION(mixerLibrary, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
LUMO_LAZY_FUNCTION(mixerLibrary, Mix_Music*, Mix_LoadMUS, (const char* file), (file))
LUMO_LAZY_FUNCTION(mixerLibrary, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len),
                   (mem, len))
LUMO_LAZY_FUNCTION(mixerLibrary, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
LUMO_LAZY_FUNCTION(mixerLibrary, void, Mix_FreeMusic, (Mix_Music * music), (music))
LUMO_LAZY_FUNCTION(mixerLibrary, void, Mix_ChannelFinished,
                   (void(SDLCALL * channel_finished)(int channel)), (channel_finished))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                   (channel, chunk, loops))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_Volume, (int channel, int volume), (channel, volume))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_VolumeMusic, (int volume), (volume))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_HaltChannel, (int channel), (channel))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_HaltMusic, (void), ())
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_SetMusicPosition, (double position), (position))
LUMO_LAZY_FUNCTION(mixerLibrary, double, Mix_MusicDuration, (Mix_Music * music), (music))
LUMO_LAZY_FUNCTION(mixerLibrary, int, Mix_PlayingMusic, (void), ())
LUMO_LAZY_FUNCTION(mixerLibrary, void, Mix_CloseAudio, (void), ())
