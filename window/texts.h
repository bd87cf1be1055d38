// texts.h: every text the program shows, in one place. resources/fonts/make_subset.py reads the
// strings of this file to cut the program's own font, so a text changed here needs the font made
// again (the texts tests say so until it is).
#pragma once

namespace texts {

inline constexpr char Caption[] = "パズル";
inline constexpr char ShuffleButton[] = "シャッフル";
inline constexpr char CreditsItem[] = "作成者";

// Every message box has this title.
inline constexpr char BoxTitle[] = "蒼嶺学舎";
// The greetings when the window first becomes active: what the photograph shows, what to do.
inline constexpr char PhotoCaption[] = "蒼嶺学舎の正面玄関の写真です";
inline constexpr char Instructions[] = "左の写真をクリックして、右の写真と同じようにしてください";
inline constexpr char Credits[] = "作成：創作計算部";
inline constexpr char Congratulation[] = "すごいですね！　完成しました";

}  // namespace texts
