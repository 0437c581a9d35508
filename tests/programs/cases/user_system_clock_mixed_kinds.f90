! SYSTEM_CLOCK with INTEGER(8) and INTEGER(4) arguments in one call: each
! argument gets its own kind's value, nothing beside it is overwritten, and
! a subscript is evaluated once; an absent OPTIONAL dummy stays absent.
program user_system_clock_mixed_kinds
  implicit none
  integer(8) :: c8, r8, m8
  integer :: c4, r4, m4, g(5), calls
  g = -7
  calls = 0
  call system_clock(c8, r4, m4)
  print *, 'c8 r4 m4', c8 >= 0, r4, m4
  call system_clock(c4, r8, m8)
  print *, 'c4 r8 m8', c4 >= 0, r8, m8
  call system_clock(count_rate=r4, count_max=m8)
  print *, 'r4 m8', r4, m8
  call system_clock(count=c8, count_rate=g(2), count_max=g(4))
  print *, 'g', g
  call system_clock(g(3), r8)
  print *, 'g3 r8', g(1:2), g(3) >= 0 .and. g(3) <= g(4), g(4:5), r8
  g = -7
  call system_clock(c8, g(next(1)), g(next(4)))
  print *, 'next', g, calls
  r4 = -1
  m4 = -1
  call clock(c8, r4)
  print *, 'optional', r4, m4
  call clock(c8, m=m4)
  print *, 'optional', r4, m4
  call clock(c8)
  print *, 'absent'
  g = -7
  call clock_into(r4, 2)
  call clock_into(k=3)
  print *, 'into', g, calls
contains
  subroutine clock_into(r, k)
    integer, intent(out), optional :: r
    integer, intent(in) :: k
    call system_clock(c8, r, g(next(k)))
  end subroutine
  subroutine clock(c, r, m)
    integer(8), intent(out) :: c
    integer, intent(out), optional :: r, m
    call system_clock(c, r, m)
  end subroutine
  integer function next(i)
    integer, intent(in) :: i
    calls = calls + 1
    next = i + 1
  end function
end program
