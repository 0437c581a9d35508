program module_variable_sections
  use vars
  implicit none
  integer :: i, k
  table(1, 1)%n = 1
  table(2, 1)%n = 2
  table(1, 2)%n = 3
  table(2, 2)%n = 0
  print *, size(head(2)), size(head(4)), size(strided(1)), size(strided(2))
  print *, size(column(1)), size(column(3)), size(whole())
  dims(1:2) = (/ 10, 20 /)
  grid(2, 1) = 7
  print *, size(head(2)), size(strided(1)), size(column(1)), size(whole())
  print *, size(picked(1)), size(picked(3)), picked(2)
  cfg(2)%s%n = 0
  print *, size(picked(2))
  print *, '[', cell(1, 1), '][', cell(2, 1), '][', cell(1, 2), '][', cell(2, 2), ']', len(cell(2, 2))
  do i = 1, 3
    print *, (len(clipped(i, k)), k = 0, 6), (len(tail(i, k)), k = 1, 7)
  end do
  print *, '[', clipped(1, 3), '][', clipped(1, 6), '][', tail(2, 2), ']'
  print *, len(inside(1, 1, 1, 2)), len(inside(1, 1, 2, 3)), len(inside(2, 1, 1, 3)), &
           len(inside(1, 2, 1, 3)), len(inside(2, 2, 2, 3)), len(inside(2, 2, 3, 1))
end program
