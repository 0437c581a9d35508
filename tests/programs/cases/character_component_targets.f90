! CHARACTER components of arrays of structures as the targets of array
! assignments: whole, strided and vector-subscripted sections, substrings,
! concatenations, nested components, a source that overlaps the target.
program character_component_targets
  implicit none
  type t
    character(len=4) :: c
    integer :: k
  end type
  type outer
    type(t) :: inner(2)
    character(len=3) :: tag
  end type
  type(t) :: tt(3)
  type(outer) :: o(2)
  type(t) :: one
  character(len=4) :: w(3) = (/'ab  ', 'cd  ', 'ef  '/)
  character(len=2) :: short(3) = (/'pq', 'rs', 'tu'/)
  integer :: i
  tt%k = 7
  tt%c = w
  print '(3("[",A,"]"))', tt%c
  tt%c = 'zz'
  tt(1:3:2)%c = w(1:2)
  print '(3("[",A,"]"))', tt%c
  tt%c = w // ''
  print '(3("[",A,"]"))', tt%c
  tt%c(1:1) = 'x'
  print '(3("[",A,"]"))', tt%c
  tt%c(3:4) = short
  print '(3("[",A,"]"))', tt%c
  tt%c = short // short(3:1:-1) // 'long'
  print '(3("[",A,"]"))', tt%c
  tt((/3, 1/))%c = (/'v1', 'v2'/)
  print '(3("[",A,"]"))', tt%c
  tt%c = tt(3:1:-1)%c
  print '(3("[",A,"]"))', tt%c
  w = tt%c(2:3)
  print '(3("[",A,"]"))', w
  print '(3I3)', tt%k
  do i = 1, 2
    o(i)%inner%c = (/'m', 'n'/) // char(48 + i)
    o(i)%inner%k = i
  end do
  o%tag = (/'one', 'two'/)
  o(2)%inner(2:1:-1)%c = o(1)%inner%c
  print '(4("[",A,"]"),2("<",A,">"))', o(1)%inner%c, o(2)%inner%c, o%tag
  print '(4I3)', o(1)%inner%k, o(2)%inner%k
  one%c = 'solo'
  one%c(2:3) = tt(2)%c
  print '("[",A,"]")', one%c
end program
