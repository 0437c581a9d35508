! DO loops of constant steps 2, 3, -2, -3, 4 and -6 over INTEGER(4)
! run-time bounds up to the ends of the kind count their trips exactly
! (each loop stops after 6 trips; a full-range span is left to steps
! other than 2 and -2, whose count passes HUGE(1)).
program do_constant_step_extremes
  implicit none
  integer, parameter :: lo = -huge(1) - 1, hi = huge(1)
  integer :: a(11), b(11), k
  a = (/ lo, lo, hi, lo + 1, 0, -5, 5, hi - 6, lo, 7, -2000000000 /)
  b = (/ hi, hi - 2, lo, hi - 1, 0, 5, -5, hi, lo + 6, 7, 2000000000 /)
  do k = 1, size(a)
    call show(a(k), b(k), k /= 1)
  end do
contains
  subroutine show(m1, m2, halves)
    integer, intent(in) :: m1, m2
    logical, intent(in) :: halves
    integer :: i, n2, n3, m2n, m3n, n4, n6, l3
    n2 = 0; n3 = 0; m2n = 0; m3n = 0; n4 = 0; n6 = 0; l3 = 0
    do i = m1, m2, 3
      n3 = n3 + 1
      l3 = i
      if (n3 > 5) exit
    end do
    if (halves) then
      do i = m1, m2, 2
        n2 = n2 + 1
        if (n2 > 5) exit
      end do
      do i = m2, m1, -2
        m2n = m2n + 1
        if (m2n > 5) exit
      end do
    end if
    do i = m1, m2, -3
      m3n = m3n + 1
      if (m3n > 5) exit
    end do
    do i = m1, m2, 4
      n4 = n4 + 1
      if (n4 > 5) exit
    end do
    do i = m2, m1, -6
      n6 = n6 + 1
      if (n6 > 5) exit
    end do
    print '(2i12, 6i3, i12)', m1, m2, n2, n3, m2n, m3n, n4, n6, l3
  end subroutine
end program do_constant_step_extremes
