! Callees with COMMON, CHARACTER and COMPLEX results and an ENTRY, called
! with inline expansion asked for (-x-): each call gives the value the
! language defines, whether it is expanded or stays a call.
subroutine tally(k)
  implicit none
  integer :: k, total, calls
  common /acc/ total, calls
  total = total + k
  calls = calls + 1
  return
  entry untally(k)
  total = total - k
  calls = calls + 1
end subroutine tally

program inline_copy_plan_callees
  implicit none
  integer :: total, calls, i
  common /acc/ total, calls
  complex :: z
  character(len=8) :: s
  total = 0
  calls = 0
  do i = 1, 4
    call tally(i)
    call bump_common(i)
  end do
  call untally(3)
  print '(a, 2i6)', 'common:', total, calls
  z = rot((1.0, 2.0))
  print '(a, 2f8.3)', 'complex:', z
  z = rot(rot(z)) + rot((0.5, -1.0))
  print '(a, 2f8.3)', 'complex2:', z
  s = tag(7)
  print '(3a)', 'char:[', s, ']'
  print '(3a)', 'char2:[', tag(12) // tag(3), ']'
contains
  subroutine bump_common(k)
    integer, intent(in) :: k
    integer :: t, c
    common /acc/ t, c
    t = t + 10 * k
  end subroutine bump_common
  complex function rot(w)
    complex, intent(in) :: w
    rot = w * (0.0, 1.0)
  end function rot
  character(len=4) function tag(n)
    integer, intent(in) :: n
    write (tag, '(a, i2.2, a)') '<', n, '>'
  end function tag
end program inline_copy_plan_callees
