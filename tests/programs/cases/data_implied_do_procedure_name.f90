! A DATA implied-DO control whose name the unit declares a procedure later.
subroutine s()
  integer :: a(2), i
  data (a(i), i = 1, 2) / 1, 2 /
  external i
  print *, a
end subroutine s

program main
  real :: b(2, 2)
  integer :: i, j
  data ((b(i, j), i = 1, 2), j = 1, 2) / 1.5, 2.5, 3.5, 4.5 /
  intrinsic j
  print *, b
  call s()
end program main
