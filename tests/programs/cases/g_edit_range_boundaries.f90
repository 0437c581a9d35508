! Gw.d takes the F form only for values that round inside 0.1 to 10**d,
! each decade's boundary judged after rounding to d digits (0.1 - 0.5e-5
! and 10**k - 0.5*10**(k-4) for G11.4); Gw.dEe keeps the same choice; a
! scale factor is ignored in the F form and applies in the E form, where
! it persists into the next descriptor.
program g_edit_range_boundaries
  implicit none
  real(8) :: v(14)
  integer :: i
  v = (/ 0.0999d0, 0.09995d0, 0.099996d0, 0.1d0, 0.99994d0, 0.99996d0, 9.9994d0, 9.9996d0, &
         999.94d0, 999.96d0, 9999.4d0, 9999.6d0, -0.5d0, 1.0d4 /)
  do i = 1, size(v)
    write (*, '(g11.4,"|",g11.4e1,"|",1pg11.4,"|",g11.1)') v(i), v(i), v(i), v(i)
  end do
  write (*, '(g6.1,"|",g8.3)') 0.94d0, 0.d0
  write (*, '(g9.3)') 123.4, -123.4
end program g_edit_range_boundaries
