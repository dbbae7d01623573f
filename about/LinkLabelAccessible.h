#pragma once
// A screen reader sees a LinkLabel as a link, named by its text, whose press action clicks it.

// Installs the interface for LinkLabel; once is enough, later calls do nothing.
void installLinkLabelAccessibility();
