! List-directed input as users type it: a slash ending the input, slashes
! and commas inside strings, null values and repeat counts, LOGICAL forms,
! COMPLEX constants across records, derived-type items, and the numbered
! errors of bad values.
program io_list_input_forms
  implicit none
  type rec
    character(len=4) :: name
    integer :: n
    logical :: ok
    complex :: z
  end type
  type(rec) :: r(2)
  integer :: i, j, k, ios, a(5)
  character(len=10) :: s1, s2
  character(len=6) :: s(3)
  logical :: l(4)
  real :: x, y
  complex :: z, w
  i = -1
  j = -1
  k = -1
  read (*, *) i, j, k
  write (*, *) i, j, k
  a = 9
  read (*, *) a
  write (*, *) a
  read (*, *) s1, s2
  write (*, '(a,"|",a,"|")') s1, s2
  s = 'q'
  read (*, *) s
  write (*, '(3("[",a,"]"))') s
  read (*, *) l
  write (*, *) l
  l(1) = .true.
  read (*, *, iostat=ios) l(1)
  write (*, *) 'bad LOGICAL', ios, l(1)
  x = 2.5
  y = -1
  read (*, *) x, y
  write (*, *) x, y
  read (*, *) i, j
  write (*, *) i, j
  read (*, *) i, s1, j
  write (*, *) i, s1, j
  read (*, *) z, w
  write (*, *) z, w
  r = rec('zz', -1, .false., (0., 0.))
  read (*, *) r
  write (*, *) r
  read (*, *, iostat=ios) z
  write (*, *) 'parenthesis ends the record', ios
  read (*, *, iostat=ios) l(1)
  write (*, *) 'COMPLEX for LOGICAL', ios
  read (*, *, iostat=ios) i
  write (*, *) 'bad INTEGER', ios
  read (*, *, iostat=ios) i
  write (*, *) 'INTEGER out of range', ios
  read (*, *, iostat=ios) a
  write (*, *) 'repeat count 0', ios
  read (*, *, iostat=ios) s1
  write (*, *) 'undelimited CHARACTER', ios, s1
  read (*, *, iostat=ios) i
  write (*, *) 'end of file', ios
end program
