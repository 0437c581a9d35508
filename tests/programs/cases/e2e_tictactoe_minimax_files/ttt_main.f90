program tic_tac_toe
  use ttt_board
  implicit none
  type(board_t) :: b
  character(len=5) :: pic(3)
  character :: turn
  integer :: cell, score, game, r
  logical :: ok
  integer, parameter :: openings(4) = (/ 5, 1, 2, 0 /)
  character(len=*), parameter :: fmt_move = '(a1," plays ",i1," score ",sp,i3)'

  do game = 1, size(openings)
    b = empty_board()
    turn = 'X'
    nodes_seen = 0
    write (*, '("game ",i0,", opening ",i0)') game, openings(game)
    if (openings(game) > 0) then
      call place(b, openings(game), turn, ok)
      turn = 'O'
    end if
    do while (.not. (b .wins. 'X') .and. .not. (b .wins. 'O') .and. free_cells(b) > 0)
      score = minimax(b, turn, 0, -1000, 1000, cell)
      write (*, fmt_move) turn, cell, score
      call place(b, cell, turn, ok)
      if (.not. ok) stop 'bad move'
      turn = merge('O', 'X', turn == 'X')
    end do
    call render(b, pic)
    write (*, '(3x,a)') (pic(r), r = 1, 3)
    if (b .wins. 'X') then
      write (*, '("  X wins after ",i0," moves")') b%moves
    else if (b .wins. 'O') then
      write (*, '("  O wins after ",i0," moves")') b%moves
    else
      write (*, '("  draw, nodes searched: ",i0)') nodes_seen
    end if
  end do

  ! a blunder position: O to move can win at once
  b = empty_board()
  b%c(1, :) = (/ 'X', 'X', blank /)
  b%c(2, :) = (/ 'O', 'O', blank /)
  b%c(3, :) = (/ 'X', blank, blank /)
  b%moves = 5
  score = minimax(b, 'O', 0, -1000, 1000, cell)
  write (*, '("O to move: cell ",i0," score ",i0)') cell, score
  score = minimax(b, 'X', 0, -1000, 1000, cell)
  write (*, '("X to move: cell ",i0," score ",i0)') cell, score
  write (*, '("lines through centre: ",i0)') count(win_lines(1, 2, :) == 2 .and. win_lines(2, 2, :) == 2)
end program tic_tac_toe
