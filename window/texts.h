// texts.h: every text the program shows or says, in one place. resources/fonts/make_subset.py
// reads the strings of this file to cut the program's own font, so a text changed here needs the
// font made again (the texts tests say so until it is).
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

// ---- What assistive technology (a screen reader) says of the window; never drawn. {1} and {2}
// stand for what window/accessibility.cpp puts in: numbers of rows and columns, counted from 1
// in ASCII digits, or other texts of these.
inline constexpr char PieceName[] =
    "ピース {1}行{2}列";                               // the tile whose home is row {1}, column {2}
inline constexpr char Position[] = "位置 {1}行{2}列";  // where a tile stands
inline constexpr char ReferenceName[] = "見本の写真";
inline constexpr char BoardName[] = "盤面";
inline constexpr char MovedTo[] = "{1}を{2}へ";      // a tile, by its name, slid to a position
inline constexpr char ListSeparator[] = "、";        // between the tiles of one move, and cells
inline constexpr char BoardRow[] = "{1}行目 {2}。";  // a row of the board: its cells, left to right
inline constexpr char EmptyCell[] = "空き";          // the gap, while tile 11 is hidden
inline constexpr char Shuffled[] = "シャッフルしました。{1}";  // then how the board stands now

// ---- A picture of the player's own, in place of the photograph (own_picture.cpp). {1} is the
// file's name as the player knows it, {2} the reason.
inline constexpr char PictureNotOpened[] = "「{1}」を開けませんでした。{2}";
inline constexpr char NotReadable[] = "ファイルを読み込めません。";
inline constexpr char IsAFolder[] = "フォルダーです。写真のファイルを選んでください。";
inline constexpr char IsEmpty[] = "ファイルが空です。";
inline constexpr char IsTooLarge[] = "写真が大きすぎます。";
inline constexpr char IsNoPicture[] = "写真のファイルではありません。";
inline constexpr char IsOtherKind[] =
    "この形式の写真は読めません。JPEG か PNG の写真を選んでください。";
inline constexpr char IsBroken[] = "ファイルが壊れているか、途中で切れています。";
// The open dialog (Ctrl+O): its title, and the name of the files it offers.
inline constexpr char OpenPictureTitle[] = "写真を開く";
inline constexpr char PictureFiles[] = "写真 (JPEG, PNG)";
// Said, never drawn: a new picture, and then the shuffled board as the Shuffle button says it.
inline constexpr char NewPicture[] = "写真を「{1}」にしました。{2}";

}  // namespace texts
