! Array items of one output list computed from array function results of
! run-time size: each item's temporary lives until the transfer.
module m
contains
  function rr(n) result(r)
    integer n, i
    real r(n)
    do i = 1, n
      r(i) = i
    end do
  end function
  function rd(n) result(r)
    integer n, i
    real(8) r(n)
    do i = 1, n
      r(i) = i + 0.5d0
    end do
  end function
  function rz(n) result(r)
    integer n, i
    complex r(n)
    do i = 1, n
      r(i) = cmplx(i, -i)
    end do
  end function
  function ri(n) result(r)
    integer n, i
    integer r(n)
    do i = 1, n
      r(i) = 10 * i
    end do
  end function
  function rc() result(r)
    integer i
    real r(3)
    do i = 1, 3
      r(i) = i
    end do
  end function
end module
program p
  use m
  integer :: n = 3
  character(60) :: line
  print '(6f7.2)', 2*rr(n), rr(n)
  print '(6f7.2)', rr(n), 2*rr(n)
  print '(6f7.2)', rr(n)+1, rr(n)*3
  print '(9f7.2)', 2*rr(n), 3*rr(n), rr(n)
  print '(6f7.2)', 2*rd(n), rd(n)
  print '(12f6.1)', 2*rz(n), rz(n)
  print '(6i5)', ri(n)+1, ri(n)
  print '(6f7.2)', 2*rc(), rc()
  print '(6f7.2)', 2*rr(n), rc()
  write (line, '(6f7.2)') 2*rr(n), rr(n)
  print '(a)', trim(line)
  print '(6i5)', ri(n)-1, 2*ri(n)
end program
