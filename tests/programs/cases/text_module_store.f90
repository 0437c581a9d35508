module text_store
  implicit none
  integer, parameter :: wlen = 8, nmax = 5
  character(len=wlen) :: words(nmax)
  integer :: nwords = 0
  character(len=*), parameter :: sep = ' | '
  character(len=3), parameter :: tags(2) = (/ 'AAA', 'BBB' /)
contains
  subroutine add_word(w)
    character(len=*), intent(in) :: w
    if (nwords < nmax) then
      nwords = nwords + 1
      words(nwords) = w
    end if
  end subroutine
  function joined() result(s)
    character(len=nmax*(wlen+len(sep))) :: s
    integer :: i
    s = ''
    do i = 1, nwords
      if (i > 1) s = trim(s) // sep
      s = trim(s) // trim(words(i))
    end do
  end function
  function upper_word(i) result(u)
    integer, intent(in) :: i
    character(len=wlen) :: u
    integer :: k, c
    u = words(i)
    do k = 1, wlen
      c = iachar(u(k:k))
      if (c >= 97 .and. c <= 122) u(k:k) = achar(c - 32)
    end do
  end function
  function tagged(i) result(t)
    integer, intent(in) :: i
    character(len=len(tags)+wlen+1) :: t
    t = tags(mod(i, 2) + 1) // ':' // words(i)
  end function
end module text_store

program use_text_store
  use text_store
  implicit none
  integer :: i
  call add_word('alpha')
  call add_word('beta')
  call add_word('gammadelta')
  write(*,'(A)') trim(joined())
  write(*,'(I0,1X,I0)') len(joined()), nwords
  do i = 1, nwords
    write(*,'(A,1X,A,1X,I0)') upper_word(i), tagged(i), len(tagged(i))
  end do
  words(2)(1:1) = 'B'
  call show()
contains
  subroutine show()
    write(*,'(5("<",A,">"))') words(1:nwords)
    write(*,'(A)') tags(2)(2:) // sep // words(nwords)(wlen-1:)
  end subroutine
end program use_text_store
