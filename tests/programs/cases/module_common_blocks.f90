! COMMON blocks declared in modules: their members reach the users by USE
! (ONLY and renames too, through a module that uses the module) and share
! storage with the block as other units declare it.
module a_mod
  integer :: k(3)
  common /ck/ k
end module
module b_mod
  use a_mod
  integer :: extra = 9
contains
  integer function ksum()
    ksum = sum(k)
  end function
end module
module shared
  implicit none
  integer :: own = 3
  real :: x(4), y
  integer :: n
  common /blk/ n, x, y
  real(8) :: z
  common /other/ z
contains
  subroutine bump()
    n = n + 1
    x = x * 2
  end subroutine
end module
subroutine legacy()
  integer :: m
  real :: a(4), b
  common /blk/ m, a, b
  m = m + 10
  a(2) = -1
  b = b + 0.5
end subroutine
subroutine legacy2()
  double precision :: w
  common /other/ w
  w = w * 3
end subroutine
program main
  use shared, only: n, xs => x, y, bump, own, z
  implicit none
  n = 1; xs = (/ 1., 2., 3., 4. /); y = 0.25; z = 1.5d0
  call bump()
  call legacy()
  call legacy2()
  write(*,'(2i4, 5f7.2, f8.3)') n, own, xs, y, z
  call other_unit()
  call through_b()
end program
subroutine other_unit()
  use shared
  write(*,'(i4, 4f6.1)') n, x
end subroutine
subroutine through_b()
  use b_mod
  k = (/ 1, 2, 3 /)
  write(*,'(3i4)') ksum(), extra, k(2)
  call chk()
end subroutine
subroutine chk()
  integer :: j(3)
  common /ck/ j
  write(*,'(3i4)') j
end subroutine
