// The controller over a real (unshown) window and state provider, with the
// services of one process over a temporary folder.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/timeline.h"
#include "host/platform/app_context.h"
#include "host/commands/command_registry.h"
#include "host/platform/dispatcher.h"
#include "host/platform/key_value_store.h"
#include "pet/pet_window_controller.h"

namespace drovix::pet::testing {

using namespace std::chrono_literals;

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const std::filesystem::path root = dir_.path().toStdString();
        store_ = std::make_unique<KeyValueStore>(root / "drovix.json", 200ms);
        local_ = std::make_unique<KeyValueStore>(root / "local-storage.json", 200ms);
        ASSERT_TRUE(store_->load());
        ASSERT_TRUE(local_->load());
        bus_ = std::make_unique<EventBus>();
        // No commands: the poll's calls fail quietly and change nothing.
        dispatcher_ = std::make_unique<Dispatcher>(registry_);
        context_ = AppContext{bus_.get(), store_.get(), local_.get(), dispatcher_.get(), root};
        installed_.emplace(context_);
        screen_ = QGuiApplication::primaryScreen()->geometry();
    }
    void TearDown() override {
        controller_.reset();
        provider_.reset();
        window_.reset();
        installed_.reset();
    }

    // With a timeline the provider and the controller run on it.
    void start(core::Timeline* time = nullptr) {
        provider_ = time ? std::make_unique<core::DrovixStoreProvider>(&context_, *time)
                         : std::make_unique<core::DrovixStoreProvider>();
        provider_->hydrate();
        window_ = std::make_unique<QQuickWindow>();
        window_->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        controller_ = time ? std::make_unique<PetWindowController>(&context_, *time)
                           : std::make_unique<PetWindowController>();
        controller_->setWindow(window_.get());
        controller_->setStore(provider_.get());
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    QPoint centre() const { return window_->geometry().center(); }

    QTemporaryDir dir_;
    CommandRegistry registry_;
    std::unique_ptr<KeyValueStore> store_, local_;
    std::unique_ptr<EventBus> bus_;
    std::unique_ptr<Dispatcher> dispatcher_;
    AppContext context_;
    std::optional<AppContext::Installation> installed_;
    QRect screen_;
    std::unique_ptr<core::DrovixStoreProvider> provider_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<PetWindowController> controller_;
};

}  // namespace drovix::pet::testing
