! A copy whose source changes before the copy's later uses: the uses after
! the change still see the value copied.
module counters
  implicit none
  integer, target :: shared = 10
contains
  subroutine bump(n)
    integer, intent(inout) :: n
    n = n + 100
  end subroutine
end module

program copy_source_changed
  use counters
  implicit none
  integer :: v, t, r1, r2, r3
  integer, pointer :: p
  integer :: arr(4), k
  v = 7
  t = v
  r1 = t + 1
  v = v * 3
  r2 = t + 2
  print *, r1, r2, v
  ! Changed through a dummy argument.
  t = v
  call bump(v)
  r3 = t - 1
  print *, r3, v
  ! Changed through a pointer.
  p => shared
  t = shared
  p = 55
  r1 = t * 2
  print *, r1, shared
  ! Changed through an array element of a computed subscript.
  arr = (/ 1, 2, 3, 4 /)
  k = 3
  t = arr(k)
  arr(k) = 30
  r2 = t + arr(k)
  print *, r2
end program
