! Derived-type actuals (-Ha): a dummy whose type has other components
! than the actual's is reported (1561); the same layout is accepted.
program checks_derived_actuals
  implicit none
  type pair

    sequence
    integer :: i
    real :: r
  end type pair
  type(pair) :: p, q(3)
  p = pair(1, 2.0)
  q = pair(3, 4.0)
  call takes_pair(p)
  call takes_other(p)
  call takes_pairs(q)
  call takes_others(q)
  print *, 'done'
end program checks_derived_actuals

subroutine takes_pair(x)
  type pair

    sequence
    integer :: i
    real :: r
  end type pair
  type(pair) :: x
  print *, 'pair', x%i
end subroutine takes_pair

subroutine takes_other(x)
  type other

    sequence
    integer :: i
    integer :: j
  end type other
  type(other) :: x
  print *, 'other', x%i
end subroutine takes_other

subroutine takes_pairs(x)
  type pair

    sequence
    integer :: i
    real :: r
  end type pair
  type(pair) :: x(3)
  print *, 'pairs', x(3)%i
end subroutine takes_pairs

subroutine takes_others(x)
  type other

    sequence
    integer :: i
    character(4) :: c
  end type other
  type(other) :: x(3)
  print *, 'others', x(1)%i
end subroutine takes_others
