module ttt_board
  implicit none
  private
  public :: board_t, operator(.wins.), free_cells, render, place, minimax, &
            empty_board, win_lines, nodes_seen
  character, parameter, public :: blank = '.'

  type board_t
    character(len=1) :: c(3, 3) = blank
    integer :: moves = 0
  end type board_t

  interface operator(.wins.)
    module procedure side_wins
  end interface

  integer, parameter :: win_lines(2, 3, 8) = reshape( (/ &
       1,1, 1,2, 1,3,   2,1, 2,2, 2,3,   3,1, 3,2, 3,3, &
       1,1, 2,1, 3,1,   1,2, 2,2, 3,2,   1,3, 2,3, 3,3, &
       1,1, 2,2, 3,3,   1,3, 2,2, 3,1 /), (/ 2, 3, 8 /))
  integer, save :: nodes_seen = 0

contains

  function empty_board() result(b)
    type(board_t) :: b
    b%moves = 0
  end function empty_board

  logical function side_wins(b, s)
    type(board_t), intent(in) :: b
    character, intent(in) :: s
    integer :: l, k
    side_wins = .false.
    do l = 1, size(win_lines, 3)
      do k = 1, 3
        if (b%c(win_lines(1, k, l), win_lines(2, k, l)) /= s) exit
      end do
      if (k > 3) then
        side_wins = .true.
        return
      end if
    end do
  end function side_wins

  integer function free_cells(b)
    type(board_t), intent(in) :: b
    free_cells = count(b%c == blank)
  end function free_cells

  subroutine place(b, cell, s, ok)
    type(board_t), intent(inout) :: b
    integer, intent(in) :: cell
    character, intent(in) :: s
    logical, intent(out) :: ok
    integer :: r, col
    ok = cell >= 1 .and. cell <= 9
    if (.not. ok) return
    r = (cell - 1) / 3 + 1
    col = mod(cell - 1, 3) + 1
    ok = b%c(r, col) == blank
    if (ok) then
      b%c(r, col) = s
      b%moves = b%moves + 1
    end if
  end subroutine place

  subroutine render(b, lines)
    type(board_t), intent(in) :: b
    character(len=*), intent(out) :: lines(3)
    integer :: r
    do r = 1, 3
      write (lines(r), '(3(a1,:,"|"))') b%c(r, :)
    end do
  end subroutine render

  ! score from the view of side s to move: +10-depth win, -(10-depth) loss, 0 draw
  recursive integer function minimax(b, s, depth, alpha, beta, best_cell) result(score)
    type(board_t), intent(in) :: b
    character, intent(in) :: s
    integer, intent(in) :: depth
    integer, intent(in) :: alpha, beta
    integer, intent(out) :: best_cell
    type(board_t) :: child
    character :: other
    integer :: cell, val, a, dummy
    logical :: ok
    nodes_seen = nodes_seen + 1
    other = merge('O', 'X', s == 'X')
    best_cell = 0
    if (b .wins. other) then
      score = -(10 - depth)
      return
    end if
    if (free_cells(b) == 0) then
      score = 0
      return
    end if
    a = alpha
    score = -huge(0)
    do cell = 1, 9
      child = b
      call place(child, cell, s, ok)
      if (.not. ok) cycle
      val = -minimax(child, other, depth + 1, -beta, -a, dummy)
      if (val > score) then
        score = val
        best_cell = cell
      end if
      a = max(a, score)
      if (a >= beta) exit
    end do
  end function minimax
end module ttt_board
