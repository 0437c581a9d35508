! Knuth's man-or-boy test: each activation of a passes its own b down, and
! b of an older activation is called while newer ones are live.
module man_or_boy
  implicit none
contains
  recursive integer function a(k, x1, x2, x3, x4, x5) result(r)
    integer, intent(in) :: k
    integer, external :: x1, x2, x3, x4, x5
    integer :: kk
    kk = k
    if (kk <= 0) then
      r = x4() + x5()
    else
      r = b()
    end if
  contains
    recursive integer function b() result(rb)
      kk = kk - 1
      rb = a(kk, b, x1, x2, x3, x4)
    end function
  end function
end module

program man_or_boy_test
  use man_or_boy
  implicit none
  integer :: k
  integer, external :: one, minus_one, zero
  do k = 0, 10
    print '(a,i3,a,i8)', 'k =', k, '  a =', a(k, one, minus_one, minus_one, one, zero)
  end do
end program

integer function one()
  one = 1
end function
integer function minus_one()
  minus_one = -1
end function
integer function zero()
  zero = 0
end function
