module toks_init
  implicit none
  type token
     character(len=1) :: kind = '?'
     character(len=6) :: text = 'empty'
     integer :: pos = -1
  end type token
contains
  subroutine fill(t, n)
    type(token), intent(out) :: t(:)
    integer, intent(in) :: n
    integer :: i
    do i = 1, min(n, size(t))
       t(i)%kind = 'w'
       write (t(i)%text, '(a,i0)') 'w', i
       t(i)%pos = 10 * i
    end do
  end subroutine fill
  subroutine fill_sized(t, m, n)
    integer, intent(in) :: m, n
    type(token), intent(out) :: t(m)
    t(n)%text = 'set'
  end subroutine fill_sized
end module toks_init
program token_intent_out_sections
  use toks_init
  implicit none
  type(token) :: t(8), u(3, 3)
  integer :: i
  do i = 1, 8
     t(i) = token('x', 'old', i)
  end do
  call fill(t(1:8:2), 2)
  print '(8(a1,a6,i3,"|"))', t
  u = token('u', 'uu', 0)
  call fill(u(2, :), 1)
  print '(3(a1,a6,i3,"|"))', u
  call fill_sized(t(2:), 3, 2)
  print '(8(a1,a6,i3,"|"))', t
  call fill_sized(u(:, 3), 3, 1)
  print '(3(a1,a6,i3,"|"))', u
end program token_intent_out_sections
