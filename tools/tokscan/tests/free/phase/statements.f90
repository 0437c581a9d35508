10 x = 'a''b' // "c" ! done
1&
&2 y = 5Hab cd; z = 1.5d0 &
  &+ .5
