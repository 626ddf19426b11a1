#pragma once
#include <string>
#include <vector>

// Every picture the catalogue, its path builders and the clothing table can name, relative to
// the content folder, sorted and without repeats: what a content set must hold so that every
// product draws. Fills the clothing table if it is still empty.
std::vector<std::string> catalogue_image_paths();
