program io_derived_items
  type pt
    integer x
    real y
    character(3) n
  end type
  type box
    type(pt) a
    integer k(3)
    logical f
  end type
  type(pt) p, q(3)
  type(box) b, bb(2)
  integer i
  p%x = 3; p%y = 1.5; p%n = 'abc'
  b%a%x = 7; b%a%y = -2.0; b%a%n = 'xy'
  b%k(1) = 1; b%k(2) = 2; b%k(3) = 3
  b%f = .true.
  do i = 1, 3
    q(i)%x = i * 10
    q(i)%y = i * 0.25
    q(i)%n = achar(96 + i) // '!'
  end do
  ! a structure is transferred component by component, nested ones too
  print *, p
  print *, 'b', b, 'e'
  write (6, '(I3,F6.2,A4)') p
  write (6, '(I3,F6.2,A4,3I2,L2)') b
  ! arrays and sections of structures, and components of arrays
  print *, q
  print *, q(3:1:-2)
  print *, q(2), q%x, q(1:2)%n
  write (6, '(I4,F6.2,1X,A)') q(1:2)
  ! sections of array components, components of sections
  print *, b%k(3:1:-2), q(2:3)%y
  bb(1) = b
  bb(2) = b
  bb(2)%k(2) = 20
  print *, bb(2:1:-1)%k(2), bb(2)
  ! input
  read (5, *) p
  print *, p%x, p%y, p%n
  read (5, *) q(2:3)
  print *, q
end program
