! A user of array results whose extents are inquiries of components of
! its actual arguments, reached through a module that passes them on.
program component_bounds
  use stats
  implicit none
  type(series_t) :: s
  type(holder) :: h
  integer :: i
  allocate (s%v(4))
  s%v = (/ 1.0, 2.0, 3.0, 4.0 /)
  s%grid(:, 2) = (/ 5, 6, 7, 8 /)
  write (*, '(4F6.1, I3)') times(s, 2.0), size(times(s, 0.5))
  write (*, '(F6.1)') total(s)
  write (*, '(4I3, I3)') column(s, 2), size(column(s, 1))
  deallocate (s%v)
  allocate (s%v(2))
  s%v = 7.0
  write (*, '(2F6.1, I3)') times(s, 1.0), size(times(s, 1.0))
  allocate (h%marks(3))
  h%marks = (/ 10, 20, 30 /)
  write (*, '(2I2)') shape(table(h))
  write (*, '(8I4)') table(h)
  write (*, '(2I3)') (size(table(h), i), i = 1, 2)
  write (*, '(8A2)') letters(s)
  s%name = 'ab'
  write (*, '(I3)') size(letters(s))
end program
