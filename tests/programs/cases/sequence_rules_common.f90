! A SEQUENCE type's derived-type components are of sequence types, and a
! derived-type object in COMMON is of a sequence type.
program sequence_rules_common
  type plain
    integer :: a
  end type
  type ordered
    sequence
    integer :: b
  end type
  type mixed
    sequence
    type(ordered) :: fine
    type(plain) :: wrong
    type(plain), pointer :: also_wrong
  end type
  type(plain) :: x
  type(ordered) :: y
  common /blk/ x, y
  x%a = 1
  y%b = 2
  print *, x%a, y%b
end program
