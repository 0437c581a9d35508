include 'empty.inc'
x = 1
  include "empty.inc"
y = 2
end
