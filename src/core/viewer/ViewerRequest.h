// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A viewer command text taken apart into what the viewer is asked to do. The remote control's
// texts are the only ones the viewer needs to understand; anything else is refused whole.

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

enum class ViewerVerb {
    JumpId,
    PositionTopic,
    Back,
    History,
    SearchDialog,
    Prev,
    Next,
    FileOpen,
    Print,
    PrinterSetup,
    CopyTopic,
    Annotate,
    BookmarkDefine,
    Exit,
};

struct ViewerRequest {
    ViewerVerb Verb = ViewerVerb::Exit;
    // JumpID: the title's file name and the topic id.
    std::string TitleFile;
    std::string TopicId;
    // PositionTopic: the pane, its place in pixels of the host, and whether the viewer's own
    // button bar goes.
    std::string Pane;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool HideButtonBar = false;
};

// Command names are matched with case ignored, as the viewer's macro language does.
std::optional<ViewerRequest> ParseViewerRequest(std::string_view text);

} // namespace tessaline
