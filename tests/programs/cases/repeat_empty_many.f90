! REPEAT of an empty string in a constant expression, with counts up to
! the largest integers: the empty string at once.
program repeat_empty_many
  implicit none
  character(len=*), parameter :: none = repeat('', 2147483647)
  character(len=*), parameter :: also = repeat('', 9223372036854775807_8)
  character(len=*), parameter :: some = repeat('ab', 3)
  print *, len(none), len(also), '[' // none // also // some // ']'
end program repeat_empty_many
