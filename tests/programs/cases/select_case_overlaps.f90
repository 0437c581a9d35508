! Case values that overlap within one CASE statement (a value inside a
! range, a repeated LOGICAL or CHARACTER value) and across the CASE
! statements of a construct are refused, one message a construct; values
! that touch without overlapping are fine.
program select_case_overlaps
  implicit none
  integer :: i
  logical :: l
  character :: c
  i = 3
  l = .true.
  c = 'b'
  select case (i)
  case (1:5, 3)
    print *, 'range and value'
  end select
  select case (i)
  case (:0, 7, -4:-2)
    print *, 'open range'
  end select
  select case (l)
  case (.true., .true.)
    print *, 'logical'
  end select
  select case (c)
  case ('b', 'a':'c')
    print *, 'character'
  end select
  select case (i)
  case (1:5)
    print *, 'first'
  case (3)
    print *, 'second'
  end select
  select case (i)
  case (1:3, 4:6)
    print *, 'touching'
  case (7, 8:)
    print *, 'after'
  end select
end program
