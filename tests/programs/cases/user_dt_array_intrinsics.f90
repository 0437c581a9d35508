! Array intrinsics over arrays of derived type: PACK with a mask on a
! component, UNPACK, SPREAD, CSHIFT, EOSHIFT with a BOUNDARY structure,
! TRANSPOSE, RESHAPE with PAD, MERGE, TRANSFER to and from an integer
! array, and MAXLOC/MINLOC of component sections with masks.
module cards_mod
  implicit none
  type card
    integer :: rank
    character :: suit
  end type card
contains
  subroutine show(tag, c)
    character(len=*), intent(in) :: tag
    type(card), intent(in) :: c(:)
    integer :: i
    write (*, '(a10,":")', advance='no') tag
    do i = 1, size(c)
      write (*, '(1x,i0,a)', advance='no') c(i)%rank, c(i)%suit
    end do
    write (*, *)
  end subroutine show
end module cards_mod

program array_intrinsics_dt
  use cards_mod
  implicit none
  type(card) :: deck(8), hand(3), grid(2, 4), tgrid(4, 2), blank, field(8)
  type(card), allocatable :: reds(:)
  integer :: i, bits(16), where_max(1), where_min(1)
  logical :: red(8)
  character, parameter :: suits(4) = (/ 'S', 'H', 'D', 'C' /)

  do i = 1, 8
    deck(i) = card(mod(i * 5, 13) + 1, suits(mod(i, 4) + 1))
  end do
  call show('deck', deck)
  red = deck%suit == 'H' .or. deck%suit == 'D'
  allocate(reds(count(red)))
  reds = pack(deck, red)
  call show('reds', reds)
  call show('blacks', pack(deck, .not. red))
  blank = card(0, '-')
  field = unpack(reds, red, (/ (blank, i = 1, 8) /))
  call show('unpacked', field)
  field = unpack(reds, red, deck)
  call show('unpack2', field)
  call show('cshift 3', cshift(deck, 3))
  call show('cshift -2', cshift(deck, -2))
  call show('eoshift 2', eoshift(deck, 2, blank))
  call show('eoshift-3', eoshift(deck, -3, boundary=card(99, '*')))
  grid = reshape(deck, (/ 2, 4 /))
  tgrid = transpose(grid)
  call show('tgrid c1', tgrid(:, 1))
  call show('tgrid c2', tgrid(:, 2))
  grid = reshape(deck(1:5), (/ 2, 4 /), pad=(/ blank, card(1, 'X') /))
  call show('padded', reshape(grid, (/ 8 /)))
  hand = spread(deck(4), 1, 3)
  call show('spread', hand)
  call show('spread2', reshape(spread(deck(1:2), 2, 2), (/ 4 /)))
  call show('merge', merge(deck, cshift(deck, 1), deck%rank > 6))
  bits = transfer(deck, bits)
  write (*, '(a,8i4)') 'ranks via transfer', bits(1:16:2)
  hand = transfer(bits(3:8), hand)
  call show('back', hand)
  where_max = maxloc(deck%rank, mask=.not. red)
  where_min = minloc(deck%rank, mask=red)
  write (*, '(a,i2,a,i2)') 'max black at', where_max(1), ', min red at', where_min(1)
  write (*, '(a,i3)') 'max rank of evens', maxval(deck(2::2)%rank)
  write (*, '(a,i3)') 'hearts', count(deck%suit == 'H')
end program array_intrinsics_dt
