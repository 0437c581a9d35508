module sm
  integer :: q = 1
end module
module sm
  real :: z = 2.0
end module
subroutine s(k)
  integer :: k
  k = 1
end subroutine
subroutine s(k)
  integer :: k
  k = 2
end subroutine
function t()
  integer :: t
  t = 3
end function
subroutine t()
end subroutine
subroutine w()
  entry e()
end subroutine
subroutine e()
end subroutine
program dup_units_one_source
  print *, 'ok'
end program
module dup_units_one_source
  integer :: r
end module
