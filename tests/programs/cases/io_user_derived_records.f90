module um_parts
  implicit none
  type part
     character(len=8) :: name
     integer :: qty
     real :: price
     logical :: stocked
  end type part
  type bin
     integer :: id
     type(part) :: item(2)
     complex :: where
  end type bin
end module um_parts

program io_user_derived_records
  use um_parts
  implicit none
  type(part) :: p(3), q(3), one
  type(bin) :: b, c
  integer :: u, ios, i
  character(len=200) :: line
  p(1) = part('bolt', 120, 0.25, .true.)
  p(2) = part('nut', 300, 0.1, .true.)
  p(3) = part('washer', 0, 0.05, .false.)
  ! formatted write of a whole array of structures
  write (*, '(3(a8,i5,f7.3,l2/))', advance='yes') p
  ! same with explicit element loop and repeated group
  write (*, '(a,i0,1x,a)') ('item ', i, trim(p(i)%name), i = 1, 3)
  ! list-directed to an internal file and back
  write (line, *) p(1)
  read (line, *) one
  print '(a8,i5,f7.3,l2)', one
  ! formatted file round trip
  open (newunit_dummy(u), file='um_parts.txt', status='replace', action='readwrite')
  write (u, '(a8,i5,f7.3,l2)') p
  rewind (u)
  read (u, '(a8,i5,f7.3,l2)') q
  print '(3(1x,a))', (trim(q(i)%name), i = 1, 3)
  print '(3i5)', q%qty
  print '(3f7.3)', q%price
  print '(3l2)', q%stocked
  ! list-directed file round trip with nested types
  b%id = 7
  b%item = p(2:3)
  b%where = (1.5, -2.0)
  rewind (u)
  write (u, *) b
  write (u, *) b%item(2), b%id
  rewind (u)
  read (u, *, iostat=ios) c
  print '(a,i0)', 'ios=', ios
  print '(i3,2(1x,a8,i5,f7.3,l2),2f6.2)', c
  read (u, *, iostat=ios) one, i
  print '(a,i0,1x,a,1x,i0)', 'ios=', ios, trim(one%name), i
  read (u, *, iostat=ios) one
  print '(a,l2)', 'end ', ios < 0
  close (u, status='delete')
  ! read into a section of the array from an internal file
  line = 'gear 5 1.75 T  cog 9 0.5 F'
  read (line, *) q(2:3)
  print '(2(a8,i5,f7.3,l2))', q(2:3)
  ! formatted input with a short record pads with blanks
  line = 'spring    4'
  one%stocked = .true.
  read (line, '(a8,i5,f7.3)') one%name, one%qty, one%price
  print '(a8,i5,f7.3,l2)', one
contains
  function newunit_dummy(k) result(r)
    integer, intent(out) :: k
    integer :: r
    k = 21
    r = k
  end function newunit_dummy
end program io_user_derived_records
