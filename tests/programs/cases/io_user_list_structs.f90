program io_user_list_structs
  implicit none
  type pair
     integer :: k
     real :: x
  end type pair
  type entry
     character(len=5) :: key
     type(pair) :: p(2)
     logical :: on
     complex :: c
  end type entry
  type(entry) :: e(3), f
  type(pair) :: ps(5)
  integer :: i, ios
  e = entry('none', pair(0, 0.0), .false., (0.0, 0.0))
  ps = pair(-1, -1.0)
  ! one structure spread over lines, repeat counts inside it
  read (*, *) e(1)
  ! nulls keep earlier values; a slash ends the list early
  read (*, *) e(2)%key, e(2)%p(1), e(2)%p(2)
  read (*, *) e(3)
  ! repeated pairs
  read (*, *) ps
  do i = 1, 3
     write (*, '(a5,2(i4,f7.2),l2,2f6.2)') e(i)
  end do
  print '(5(i3,f6.2))', ps
  ! list-directed output of structures
  write (*, *) e(1)%p
  write (*, *) ps(1:2)
  ! a character value not quoted, ending at a blank or comma
  read (*, *) f%key, f%on
  print '(a,"|",l2)', f%key, f%on
  ! the end of input while reading a structure
  read (*, *, iostat=ios) f
  print '(a,l2)', 'end of input', ios < 0
end program io_user_list_structs
