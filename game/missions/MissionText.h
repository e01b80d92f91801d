// Text tokens and conditional text. TextWorkBuffer is where mission, hail
// and story texts are expanded in place; conditional text is chosen in the
// toolbox's ExpressionBuffer, through which every description loads. Game
// thread only.
#pragma once

#include <cstdint>

constexpr int kTextWorkBufferSize = 8192;
extern char TextWorkBuffer[kTextWorkBufferSize];

// Fills in the text tokens of TextWorkBuffer: for the offer of definition
// index (fromOffer on), for the active mission in slot index, or with index
// -1 only the tokens no mission decides. What cannot be resolved prints
// "[Error]".
void ExpandMissionText(bool fromOffer, int16_t index);
// The same for a text in a buffer of its own (size bytes, zero-terminated),
// leaving TextWorkBuffer as it is; the result is cut to fit.
void ExpandMissionTextIn(char* text, int32_t size, bool fromOffer, int16_t index);

// Replaces every occurrence of token in the text ExpandMissionText is
// expanding (outside an expansion there is none); a value holding its own
// token is not expanded again.
void ReplaceAllInWorkText(const char* token, const char* value);

// Chooses the alternatives of the conditional text in ExpressionBuffer and
// notes the governments its rank tokens name (RankTokenGovt,
// ShortRankTokenGovt).
void ExpandConditionalText();
