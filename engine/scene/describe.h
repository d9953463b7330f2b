// How an error line names what it is about, so that a designer finds the file and the object:
// "content/levels/Level7.json: Level7/Gate/Beam (LineRenderer)". Objects made by code have
// no file and give their path alone; an asset gives its file and its name.
#pragma once

#include <string>

namespace engine {

class Asset;
class Component;
class GameObject;

std::string Describe(const GameObject& object);
// The object's description followed by the component's registered type in parentheses
std::string Describe(const Component& component);
std::string Describe(const Asset& asset);

}  // namespace engine
