! Results of array intrinsics of derived type passed as actual arguments
! (assumed-shape, explicit-shape and assumed-size dummies, rank 1 and 2,
! nested references), and array constructors of derived type given to
! array intrinsics (RESHAPE's SOURCE and PAD, UNPACK's FIELD, CSHIFT).
module tile_mod
  implicit none
  type tile
    integer :: n
    character :: c
  end type tile
contains
  subroutine row(tag, t)
    character(len=*), intent(in) :: tag
    type(tile), intent(in) :: t(:)
    integer :: i
    write (*, '(a10,":")', advance='no') tag
    write (*, '(20(1x,i0,a))') (t(i)%n, t(i)%c, i = 1, size(t))
  end subroutine row
  subroutine rows_n(tag, n, t)
    character(len=*), intent(in) :: tag
    integer, intent(in) :: n
    type(tile), intent(in) :: t(n)
    call row(tag, t)
  end subroutine rows_n
  subroutine first3(tag, t)
    character(len=*), intent(in) :: tag
    type(tile), intent(in) :: t(*)
    call row(tag, t(1:3))
  end subroutine first3
  subroutine board(tag, t)
    character(len=*), intent(in) :: tag
    type(tile), intent(in) :: t(:, :)
    integer :: i
    do i = 1, size(t, 1)
      call row(tag, t(i, :))
    end do
  end subroutine board
  integer function total(t)
    type(tile), intent(in) :: t(:)
    total = sum(t%n)
  end function total
end module tile_mod

program intrinsic_actuals
  use tile_mod
  implicit none
  type(tile) :: t(6), g(2, 3), blank
  logical :: odd(6)
  integer :: i

  t = (/ (tile(i * i, achar(iachar('a') + i - 1)), i = 1, 6) /)
  blank = tile(0, '.')
  odd = mod(t%n, 2) == 1
  call row('cshift', cshift(t, 2))
  call row('eoshift', eoshift(t, -2, blank))
  call row('pack', pack(t, odd))
  call row('spread', spread(t(3), 1, 4))
  call row('merge', merge(t, cshift(t, 1), odd))
  call row('nested', cshift(pack(t, .not. odd), -1))
  call rows_n('explicit', 6, cshift(t, -1))
  call first3('assumed', eoshift(t, 3, tile(9, 'z')))
  call board('reshape', reshape(t, (/ 2, 3 /)))
  call board('transpose', transpose(reshape(t, (/ 3, 2 /))))
  call board('spread2', spread(t(1:3), 1, 2))
  write (*, '(a,i0)') 'total of pack ', total(pack(t, t%n > 10))
  write (*, '(a,i0)') 'total of cshift section ', total(cshift(t(2:5), 1))

  g = reshape((/ t(1:4), blank, blank /), (/ 2, 3 /))
  call board('ctor src', g)
  g = reshape(t(1:3), (/ 2, 3 /), pad=(/ blank, tile(-1, '#') /))
  call board('pad', g)
  t = unpack((/ tile(7, 'x'), tile(8, 'y'), tile(9, 'w') /), odd, t)
  call row('unpack', t)
  t = cshift((/ t(4:6), (blank, i = 1, 3) /), 1)
  call row('ctor cshift', t)
end program intrinsic_actuals
