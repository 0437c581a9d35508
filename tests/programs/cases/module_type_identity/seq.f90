module tid_seq
  type sq
    sequence
    integer :: k
    real :: y
  end type
contains
  subroutine showsq(s)
    type(sq), intent(in) :: s
    print *, 'sq', s%k, s%y
  end subroutine
end module

subroutine ext_sq(s)
  type sq
    sequence
    integer :: k
    real :: y
  end type
  type(sq) :: s
  s%k = s%k + 1
  print *, 'ext', s%k, s%y
end subroutine
