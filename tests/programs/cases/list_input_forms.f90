! List-directed input forms: values over several records, D exponents, logical
! forms, quoted strings across records, nulls, repeat counts with nulls,
! complex values, slashes, bad input with IOSTAT=, end of file.
program list_input_forms
  integer :: i, j, k, ios
  real :: x, y
  double precision :: d
  character(len=8) :: c, e
  logical :: l1, l2, l3
  complex :: z
  i = -1; j = -1; k = -1
  read *, i, j, k
  print *, i, j, k
  read *, x, d
  print *, x, d
  read *, l1, l2, l3
  print *, l1, l2, l3
  c = 'unset'; e = 'unset'
  read *, c, e
  print *, '[', c, '][', e, ']'
  c = 'unset'; e = 'unset'
  read *, c, e
  print *, '[', c, '][', e, ']'
  i = -1; j = -1; k = -1
  read *, i, j, k
  print *, i, j, k
  read *, z
  print *, z
  x = -1.0; y = -1.0
  read *, x, y
  print *, x, y
  read (*, *, iostat=ios) i
  print *, 'bad int', ios > 0
  read *, i, c
  print *, i, '[', c, ']'
  read *, d
  print *, d
  read (*, *, iostat=ios) i
  print *, 'eof', ios
end program list_input_forms
