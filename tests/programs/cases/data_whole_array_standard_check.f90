! Under the standard-conformance check, one DATA value serving a whole
! array is reported as not standard; a standard list is not.
program data_whole_array_standard_check
  implicit none
  integer :: a(3), b(2)
  data a / 5 /
  data b / 1, 2 /
  print '(3i3)', a
  print '(2i3)', b
end program
