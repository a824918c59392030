#pragma once
// The share sheet the game calls: one request shares a file with a subject and a text. The
// scripted form only records the requests.

#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class ShareSheet : public Behaviour {
public:
    static const Ref<ShareSheet>& instance(const World& world) { return InstancesOf(world).Get<ShareSheet>(); }

    void OnCreate() override { InstancesOf(world()).Set<ShareSheet>(this); }
    // Opens the sheet for a file (no content type), a subject and a text.
    virtual void Share(const std::string& file, const std::string& subject, const std::string& text) = 0;
};

struct ShareRequest {
    std::string file, subject, text;
};

class ScriptedShareSheet : public ShareSheet {
public:
    std::vector<ShareRequest> requests;
    void Share(const std::string& file, const std::string& subject, const std::string& text) override {
        requests.push_back({file, subject, text});
    }
};

}  // namespace qv
