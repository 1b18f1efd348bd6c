/*
 * Each hook hands its name to one helper that appends it, with the label, to a journal the test
 * owns, so entries from several recorders show the order of calls across objects.
 */
#pragma once
// A component that writes its lifecycle calls into a shared journal, "name:Hook".

#include <string>
#include <vector>

#include "host/component.h"
#include "host/game_object.h"

namespace tabby::test {

using Journal = std::vector<std::string>;

class Recorder : public UpdatingComponent {
public:
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    int updates = 0;

protected:
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnFirstActive() override { Note("FirstActive"); }
    void OnUpdate() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnPointerEnter() override { Note("Enter"); }

private:
    void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
    // Not owned; it must be valid before the first hook runs and outlive the recorder.
    Journal* journal_;
    std::string label_;
};

}  // namespace tabby::test
