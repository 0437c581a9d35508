! CHARACTER functions whose result length the dummies give: the caller
! computes the same length from its actual arguments (a constant, a
! variable, LEN of a CHARACTER actual), never below zero.
program character_length_results
  implicit none
  character(len=8) :: s
  integer :: k
  print *, '[', rep('ab', 3), ']', len(rep('xyz', 2))
  k = 4
  s = pad(k)
  print *, '[', s, ']', len(pad(k + 1))
  print *, '[', twice('hello'), ']'
  print *, len(pad(-2)), '[', pad(0), ']'
  call show(pad(2) // '|')
contains
  function rep(c, n) result(r)
    character(len=*), intent(in) :: c
    integer, intent(in) :: n
    character(len=n*len(c)) :: r
    integer :: i
    do i = 1, n
      r((i-1)*len(c)+1:i*len(c)) = c
    end do
  end function rep
  function pad(n)
    integer, intent(in) :: n
    character(len=n) :: pad
    integer :: i
    do i = 1, n
      pad(i:i) = '*'
    end do
  end function pad
  function twice(c)
    character(len=*), intent(in) :: c
    character(len=2*len(c)) :: twice
    twice = c // c
  end function twice
  subroutine show(t)
    character(len=*), intent(in) :: t
    print *, len(t), t
  end subroutine show
end program character_length_results
