#pragma once
// Desktop stand-in for the share sheet: a dialog that says where the picture was saved, with a
// button that opens its folder in the desktop's file manager. The second request of a pair
// (same file) only adds its text to the open dialog.

#include <string>

#include "services/share_sheet.h"

namespace qv {

class Text;

class DesktopShareSheet : public ShareSheet {
public:
    void OnCreate() override;
    void Share(const std::string& file, const std::string& subject, const std::string& text) override;
    // The dialog's buttons.
    void OpenFolder();
    void Close();
    bool open() const { return dialog_ && dialog_->activeSelf(); }
    const std::string& file() const { return file_; }

private:
    Ref<GameObject> dialog_;
    Ref<Text> where_;
    Ref<Text> message_;
    std::string file_;
};

}  // namespace qv
