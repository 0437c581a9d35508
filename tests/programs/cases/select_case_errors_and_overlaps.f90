! A CASE value refused for its type, its kind's range or for not being a
! constant does not hide an overlap of other values of the same construct:
! both are reported.
program select_case_errors_and_overlaps
  implicit none
  integer :: i, n
  character(len=2) :: w
  logical :: flag
  integer(1) :: b
  i = 3
  n = 4
  w = 'ab'
  flag = .true.
  b = 1
  select case (i)
  case (1:5)
    print *, 'a'
  case ('x')
    print *, 'b'
  case (4)
    print *, 'c'
  end select
  select case (i)
  case (2.5)
    print *, 'd'
  case (7, 7)
    print *, 'e'
  end select
  select case (i)
  case (n)
    print *, 'f'
  case (1:3)
    print *, 'g'
  case (3:)
    print *, 'h'
  end select
  select case (w)
  case (1)
    print *, 'i'
  case ('aa':'zz')
    print *, 'j'
  case ('ab')
    print *, 'k'
  end select
  select case (flag)
  case (.true.:.false.)
    print *, 'l'
  case (.false.)
    print *, 'm'
  case (.false.)
    print *, 'n'
  end select
  select case (b)
  case (300)
    print *, 'o'
  case (-5:5)
    print *, 'p'
  case (0)
    print *, 'q'
  end select
end program
