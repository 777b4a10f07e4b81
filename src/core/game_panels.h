#pragma once

// The game controller's panels that come and go over play: the pause menu and its settings,
// the first-run help, the challenge prompt and results, the purchase panel, the showroom and
// the vehicle cards. The controls and readouts that stand during play are built with the
// game controller itself.

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam::screen {
class InterfaceBuilder;
}

namespace roam {

class CardsShow;
class GameManager;
class Settings;
class Shop;
class VehicleShop;

void BuildPauseMenu(screen::InterfaceBuilder& ui, platform::Object& root, GameManager& m,
                    Settings& settings);
void BuildFirstRunAndCounter(screen::InterfaceBuilder& ui, platform::Object& root,
                             Settings& settings);
void BuildChallengePanels(screen::InterfaceBuilder& ui, platform::Object& root, GameManager& m);
void BuildPurchasePanel(screen::InterfaceBuilder& ui, platform::Object& root, Shop& shop);
void BuildShowroom(screen::InterfaceBuilder& ui, platform::World& world, platform::Object& root,
                   VehicleShop& showroom);
void BuildCardPanels(screen::InterfaceBuilder& ui, platform::World& world, platform::Object& root,
                     CardsShow& panel);

}  // namespace roam
