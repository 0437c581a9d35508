! MAXVAL and MINVAL (whole, with MASK, along DIM) of automatic CHARACTER
! arrays whose length is a run-time expression or a module variable.
module acr_lengths
  integer :: k = 4
end module
program automatic_character_reductions
  use acr_lengths
  call s('abcd  ', 3)
contains
  subroutine s(c, n)
    character(*) :: c
    integer :: n, i
    character(len=len_trim(c)) :: t(n)
    character(len=k) :: u(n, 2)
    do i = 1, n
      t(i) = achar(96 + 2*i) // c(2:)
      u(i, 1) = c(1:3) // achar(100 - i)
      u(i, 2) = c(1:2) // achar(110 - i) // 'x'
    end do
    print '(A,1X,A)', maxval(t), minval(t, mask=t > 'c')
    print '(2(A,1X))', maxval(u, dim=1)
    print '(3(A,1X))', minval(u, dim=2)
  end subroutine
end program
