! A whole CHARACTER array of length zero as the actual of assumed-length
! dummies: explicit-shape, assumed-shape and assumed-size ones see length
! zero and the actual's elements.
program character_zero_length_arrays
  implicit none
  character(len=0) :: z(3)
  character(len=0), allocatable :: a(:)
  allocate (a(2))
  call fixed(z)
  call shaped(z)
  call sized(z)
  call shaped(a)
  print *, len(z), size(z), len(a), size(a)
contains
  subroutine fixed(w)
    character(len=*), intent(out) :: w(3)
    w = 'x'
    print *, 'fixed', len(w), size(w), w(2) == ''
  end subroutine fixed
  subroutine shaped(w)
    character(len=*), intent(inout) :: w(:)
    print *, 'shaped', len(w), size(w), len_trim(w(1))
  end subroutine shaped
  subroutine sized(w)
    character(len=*) :: w(*)
    print *, 'sized', len(w), len(w(3) // 'ab')
  end subroutine sized
end program character_zero_length_arrays
