// Enemy: one stick man of an enemy crowd; loses a heart for every crowd figure its hit volume
// takes, and dies (telling its crowd) when the hearts are gone.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class Destroy;

class Enemy : public eng::Component {
 public:
  eng::Handle<Destroy> destroy;
  int Heart = 10;

  void Start() override;
  void TakeDamage();
};
