!HPF$ VIEW V(/2,1/) OF A(/1,2/)
!HPF$ view ofx(/2,1/) of a
!HPF$ VIEW OF A(/1,2/), DYNAMIC :: W
!HPF$ VIEW OFA :: W2
!HPF$ VIEW V OF A
END
